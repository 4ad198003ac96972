/*
 * Builds a dialog with one section for each set of computer levels: a line naming the levels, a
 * table of the seats' results and a bar for the human's first places. The constructor makes the
 * lasting frame, a column for the sections above a row of buttons, and then calls Fill, which
 * reads the statistics and puts the sections into that column. AskToReset empties the statistics
 * on confirmation and calls Fill again, so the same code draws the window at the start and after a
 * reset. Fill first deletes what it made the time before, which is why shown_, tables_ and bars_
 * have to stay in step with the widgets on screen.
 */
#include "shell/statistics_window.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "game/game_state.h"
#include "game/table_view.h"
#include "saved/saved_files.h"
#include "text/catalogue.h"
#include "text/fill_in.h"
#include "text/shown_name.h"
#include "view/qt_text.h"

namespace kurpalotti {

namespace {

// What stands where a figure has nothing to be worked out from.
const QString kNoFigure = QStringLiteral("\u2013");

// A QLabel left to itself guesses from the text whether it is rich text; a fixed plain format
// shows characters such as "<" as they stand. The parent owns the label and deletes it.
QLabel* PlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Names follow the order of `levels`, repeats included: with the English texts the levels 0, 1 and
// 2 give "Classic, Strong, Easy". An empty set gives an empty string.
std::string LevelNames(const Texts& texts, const ComputerLevels& levels) {
    std::string names;
    for (std::int16_t level : levels) {
        // The separator goes before a name and not after it, so the list neither starts nor ends
        // with a comma.
        if (!names.empty()) names += ", ";
        // A level outside the known range takes the name at index 0 instead of being used as an
        // index into the array itself.
        names += texts.levelNames[level >= kLevelClassic && level <= kHighestLevel ? level : 0];
    }
    return names;
}

// The table of one set of levels: a row for each seat, its deals, places, points per deal and
// games.
QTableWidget* SeatTable(const Texts& texts, const QLocale& locale, const GameState& state,
                        const saved::LevelRecord& record, QWidget* parent) {
    // The order of the headings fixes the column numbers used by the cells below: 0 the seat, 1
    // deals, 2 to 5 the four places, 6 points per deal, 7 games. A heading added or moved here
    // needs the same change in the calls of `cell`.
    QStringList headings{ToQt(texts.seatHeading), ToQt(texts.dealsHeading)};
    for (std::string_view place : texts.placeHeadings)
        headings << ToQt(place);
    headings << ToQt(texts.pointsPerDealHeading) << ToQt(texts.gamesHeading);
    auto* table = new QTableWidget(kSeats, static_cast<int>(headings.size()), parent);
    table->setHorizontalHeaderLabels(headings);
    table->verticalHeader()->hide();
    // Row heights follow the font: a font 16 pixels high gives rows of 22 and a least height of
    // 20. The least height is set as well, so that the style's own minimum does not stand above
    // the default set next.
    table->verticalHeader()->setMinimumSectionSize(table->fontMetrics().height() + 4);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    // The table is only for reading: no editing, no selection, and no keyboard focus, so Tab
    // passes it by on the way to the buttons.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    // Names in column 0 keep the default left alignment, while figures are set to the right so
    // that their digits line up. setItem hands the item over to the table, which deletes it.
    auto cell = [&](int row, int column, const QString& text) {
        auto* item = new QTableWidgetItem(text);  // an item's text is never read as markup
        if (column > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, column, item);
    };
    for (int seat = 0; seat < kSeats; ++seat) {
        const saved::SeatRecord& s = record.seats[seat];
        // The name comes from the game as it is now, not from the record, so every table in the
        // window shows the same current names, even for levels played under other ones.
        cell(seat, 0, ToQt(ShownName(state.pileTitles[seat])));
        cell(seat, 1, locale.toString(s.deals));
        // Places are stored from index 0 for the first, so third place, index 2, lands in column
        // 4.
        for (int place = 0; place < 4; ++place)
            cell(seat, 2 + place, locale.toString(s.places[place]));
        // No deals, no average: a dash, not a figure that reads as a poor result.
        cell(seat, 6, s.deals > 0 ? locale.toString(saved::PointsPerDeal(s), 'f', 2) : kNoFigure);
        // Games are counted for the whole set of levels and not for a seat, so every row repeats
        // the same number.
        cell(seat, 7, locale.toString(record.games));
    }
    // The columns are fitted only now that the cells are filled, since their widths come from the
    // texts. Column 0 is then set to stretch and takes the width the others leave over.
    table->resizeColumnsToContents();
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The height is summed from the header, the frame's two edges and the rows, so that the table
    // takes just the room its rows need. A header of 24, a frame of 1 and four rows of 22 give 24
    // + 2 + 88 = 114.
    int height = table->horizontalHeader()->height() + 2 * table->frameWidth();
    for (int row = 0; row < kSeats; ++row)
        height += table->rowHeight(row);
    table->setFixedHeight(height);
    // The least width is that of all the columns together with the frame on both sides, so the
    // layout does not squeeze the table below it.
    table->setMinimumWidth(table->horizontalHeader()->length() + 2 * table->frameWidth());
    return table;
}

}  // namespace

// The files, the state and the message boxes are kept as references, so they must outlive the
// dialog. The caption and the button texts are chosen once, here; Fill looks up the language again
// on each call.
StatisticsWindow::StatisticsWindow(saved::SavedFiles& files, const GameState& state,
                                   TableView& boxes, QWidget* parent)
    : QDialog(parent), files_(files), state_(state), boxes_(boxes) {
    const Texts& texts = TextsFor(state.frame.Language);
    setWindowTitle(ToQt(texts.statisticsCaption));
    auto* layout = new QVBoxLayout(this);
    // Added to the outer layout before the buttons, so whatever Fill puts into it later stays
    // above them.
    sections_ = new QVBoxLayout;
    layout->addLayout(sections_);
    auto* buttons = new QDialogButtonBox(this);
    // The buttons are connected by their own clicked signals; the box's rejected signal is left
    // unconnected, so Close calls reject once.
    reset_ = buttons->addButton(ToQt(texts.resetStatistics), QDialogButtonBox::ResetRole);
    QPushButton* close = buttons->addButton(ToQt(texts.close), QDialogButtonBox::RejectRole);
    // Close is the default button, so Enter does not start a reset unless the focus has been moved
    // to that button.
    close->setDefault(true);
    connect(reset_, &QPushButton::clicked, this, [this] { AskToReset(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The dialog is held at the size its layout asks for: it grows or shrinks when Fill changes
    // the number of sections, and the player cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Comes last because Fill adds to sections_, which must exist by then.
    Fill();
}

// The levels in force come first, with zeros before their first deal; other levels follow
// only when they have deals.
void StatisticsWindow::Fill() {
    // Deleting a section also deletes the label, table and bar inside it, and Qt takes the deleted
    // widget out of sections_. On the first call the list is empty and nothing happens.
    for (QWidget* widget : shown_)
        delete widget;
    // The tables and bars went with their sections, so the pointers to them must be dropped too.
    // Pointers a caller took from tables() or bars() before this call are no longer valid.
    shown_.clear();
    tables_.clear();
    bars_.clear();

    const Texts& texts = TextsFor(state_.frame.Language);
    // The locale sets how figures are written: an average of two and a half is "2.50" in English
    // and "2,50" in Finnish.
    const QLocale locale(state_.frame.Language == kLanguageEnglish ? QLocale::English
                                                                   : QLocale::Finnish);
    // `current` below points into this object, so it has to live at least until that record has
    // been copied into `records`.
    const saved::Statistics statistics = files_.ReadStatistics();
    const ComputerLevels inForce = LevelsOf(state_.frame);
    std::vector<saved::LevelRecord> records;
    const saved::LevelRecord* current = statistics.Find(inForce);
    // When nothing is stored for the levels in force, a record of zeros takes its place, so
    // `records` has at least one entry and the window at least one table.
    records.push_back(current ? *current : saved::LevelRecord{inForce, 0, 0, {}});
    // The remaining records keep their stored order; the one in force is passed over because it
    // already stands first.
    for (const saved::LevelRecord& record : statistics.records)
        if (record.levels != inForce) records.push_back(record);

    for (const saved::LevelRecord& record : records) {
        // The section is the parent of everything made for this record, which lets Fill remove it
        // all later with a single delete.
        auto* section = new QWidget(this);
        auto* layout = new QVBoxLayout(section);
        // Only the bottom margin is kept, as the gap between this section and what follows it.
        layout->setContentsMargins(0, 0, 0, 8);
        layout->addWidget(
            PlainLabel(ToQt(FillIn(texts.levelsLine, LevelNames(texts, record.levels))), section));
        QTableWidget* table = SeatTable(texts, locale, state_, record, section);
        layout->addWidget(table);
        auto* share = new QHBoxLayout;
        share->addWidget(PlainLabel(ToQt(texts.firstPlaceShareCaption), section));
        auto* bar = new QProgressBar(section);
        bar->setRange(0, 100);
        // Turned into a whole percentage for the 0 to 100 range, halves rounded away from zero: a
        // share of 1/3 shows as 33, and 1/8, which is 12.5, as 13.
        bar->setValue(static_cast<int>(std::lround(100 * saved::HumanShareOfFirstPlaces(record))));
        // With no deals there is no share to show, so the bar carries the dash and not "0%", which
        // would read as a result.
        const bool played = record.seats[0].deals > 0;
        // Qt puts the percentage where %p stands. Finnish writes a blank before the percent sign
        // and English does not: "33 %" against "33%".
        bar->setFormat(!played                                      ? kNoFigure
                       : state_.frame.Language == kLanguageEnglish ? QStringLiteral("%p%")
                                                                   : QStringLiteral("%p %"));
        // The stretch of 1 gives the bar all the width the caption leaves.
        share->addWidget(bar, 1);
        layout->addLayout(share);
        sections_->addWidget(section);
        // Only the section goes into shown_; listing the table or the bar there as well would
        // delete them twice. tables_ and bars_ grow together, so the same index in both means the
        // same set of levels.
        shown_.push_back(section);
        tables_.push_back(table);
        bars_.push_back(bar);
    }
    // The deals left out because Undo was used in them, so that the figures above say what they
    // are made of.
    if (statistics.dealsUndone > 0) {
        // The count passes through the locale, so it is grouped like the figures in the tables,
        // and then through std::string, from which FillIn puts it into the sentence.
        QLabel* undone = PlainLabel(
            ToQt(FillIn(texts.undoneDealsLine,
                        locale.toString(static_cast<qlonglong>(statistics.dealsUndone))
                            .toStdString())),
            this);
        // The name lets this label be found with findChild among the other labels of the window.
        undone->setObjectName(QStringLiteral("undoneDeals"));
        sections_->addWidget(undone);
        // This label is a child of the dialog and not of a section, so it needs its own entry
        // here; without it each new Fill would leave the old line standing and add another.
        shown_.push_back(undone);
    }
}

// An answer other than OK leaves both the stored statistics and the window as they were.
void StatisticsWindow::AskToReset() {
    const Texts& texts = TextsFor(state_.frame.Language);
    if (!boxes_.ShowMessage(MessageIcon::Question, MessageButtons::OkCancel,
                            texts.confirmResetStatistics, texts.appTitle))
        return;
    // A failed reset is reported with the path of the file, and the method then goes on to Fill
    // instead of returning.
    if (!files_.ResetStatistics())
        boxes_.ShowMessage(MessageIcon::Error, MessageButtons::Ok,
                           FillIn(texts.resetStatisticsFailed,
                                  QFile::encodeName(files_.StatisticsFile()).toStdString()),
                           texts.appTitle);
    // Runs after a failure as well as a success, so the window shows what is read back from the
    // files and does not assume that the reset worked.
    Fill();
}

}  // namespace kurpalotti
