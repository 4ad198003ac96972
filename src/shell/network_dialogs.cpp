/*
 * Two modal-style forms built from shared helpers: one makes a port box, one adds a captioned row,
 * one adds the closing buttons. Each constructor lays out its fields in row order and gives them
 * ranges and defaults, copying the captions from the texts, which are not kept afterwards. The
 * accessors read the fields as they stand when called, so a caller collects the values while the
 * dialog still exists. Nothing here opens a connection or checks that a table or code is right.
 */
#include "shell/network_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "ai/levels.h"
#include "net/protocol.h"
#include "text/catalogue.h"
#include "view/qt_text.h"

namespace kurpalotti {

namespace {

QSpinBox* PortBox(QWidget* parent) {
    auto* box = new QSpinBox(parent);
    // The range comes first: a spin box starts at 0 to 99 and would clamp the default port to 99.
    // Port 0, which HostChoice takes as any free port, cannot be picked here.
    box->setRange(1024, 65535);
    box->setValue(kDefaultNetworkPort);
    return box;
}

// A label that gives its field keyboard focus and a name a screen reader reads.
void AddRow(QFormLayout* form, std::string_view caption, QWidget* field) {
    auto* label = new QLabel(ToQt(caption), form->parentWidget());
    label->setBuddy(field);
    QString name = ToQt(caption);
    // The spoken name drops the caption's final colon: "Port:" is read as "Port".
    if (name.endsWith(u':')) name.chop(1);
    field->setAccessibleName(name);
    form->addRow(label, field);
}

// OK and Cancel in the game's words.
void AddButtons(QDialog* dialog, QFormLayout* form, const Texts& texts) {
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(ToQt(texts.ok));
    buttons->button(QDialogButtonBox::Cancel)->setText(ToQt(texts.cancel));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    form->addRow(buttons);
}

}  // namespace

HostDialog::HostDialog(const Texts& texts, QWidget* parent) : QDialog(parent) {
    setWindowTitle(ToQt(texts.hostTitle));
    auto* form = new QFormLayout(this);
    port_ = PortBox(this);
    AddRow(form, texts.portLabel, port_);
    people_ = new QSpinBox(this);
    // The host's own seat counts, so 2 means the host and one other person.
    people_->setRange(2, kSeats);
    people_->setValue(2);
    AddRow(form, texts.peopleLabel, people_);
    level_ = new QComboBox(this);
    // Weakest first, as the settings list them; the strong player by default.
    for (const ai::LevelName& level : ai::Levels()) {
        // The level travels as the item's data, so Choice() does not depend on the order of the
        // list; its value also indexes levelNames.
        level_->addItem(ToQt(texts.levelNames[static_cast<std::size_t>(level.level)]),
                        static_cast<int>(level.level));
        if (level.level == ai::Level::Strong) level_->setCurrentIndex(level_->count() - 1);
    }
    AddRow(form, texts.levelLabel, level_);
    // How long a person may think before the computer moves for them, once.
    moveTime_ = new QSpinBox(this);
    moveTime_->setRange(10, 600);
    moveTime_->setValue(60);
    AddRow(form, texts.moveTimeLabel, moveTime_);
    AddButtons(this, form, texts);
}

// The pause after a computer seat's move has no field here and keeps HostChoice's default of 0.
NetworkGame::HostChoice HostDialog::Choice() const {
    NetworkGame::HostChoice choice;
    choice.port = port_->value();
    choice.people = people_->value();
    choice.level = level_->currentData().toInt();
    choice.moveSeconds = moveTime_->value();
    return choice;
}

JoinDialog::JoinDialog(const Texts& texts, QWidget* parent) : QDialog(parent) {
    setWindowTitle(ToQt(texts.joinTitle));
    auto* form = new QFormLayout(this);
    address_ = new QLineEdit(QStringLiteral("127.0.0.1"), this);
    address_->setMaxLength(253);  // the longest host name
    AddRow(form, texts.addressLabel, address_);
    port_ = PortBox(this);
    AddRow(form, texts.portLabel, port_);
    table_ = new QLineEdit(QString::fromLatin1(kWindowTableName), this);
    table_->setMaxLength(static_cast<int>(net::kMostTableBytes));
    AddRow(form, texts.tableLabel, table_);
    code_ = new QLineEdit(this);
    code_->setMaxLength(static_cast<int>(net::kMostCodeBytes));
    AddRow(form, texts.codeLabel, code_);
    // The other fields already hold defaults, so typing starts at the one that is empty.
    code_->setFocus();
    AddButtons(this, form, texts);
}

QString JoinDialog::Address() const {
    return address_->text().trimmed();
}
int JoinDialog::Port() const {
    return port_->value();
}
// Bytes of UTF-8, cut where the host would refuse them.
std::string JoinDialog::Table() const {
    // The field's own limit counts UTF-16 units, not bytes: "ä" is one there but two in UTF-8, so
    // the byte limit is applied again here. Trimming first keeps surrounding blanks from using up
    // that limit.
    return table_->text().trimmed().toStdString().substr(0, net::kMostTableBytes);
}
std::string JoinDialog::Code() const {
    return code_->text().trimmed().toStdString().substr(0, net::kMostCodeBytes);
}

}  // namespace kurpalotti
