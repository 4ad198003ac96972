// Every caption of the main window and the settings dialog shows whole, in the program's font,
// at the scale the test runs at (ctest runs these cases at 1 and at 2): each text is measured
// against the room the style gives it inside its control, and no control runs into another or
// out of its frame.
#include <QComboBox>
#include <QGroupBox>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QWindow>

#include "shell/settings_dialog.h"
#include "support/locale.h"
#include "window_rig.h"

namespace kurpalotti::gui {
namespace {

QString Shown(QString caption) {
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    return caption.replace(u'\x01', u'&');
}

// The room the control gives its caption and the width the caption takes there, or (0, 0) for a
// control with nothing to measure.
std::pair<int, int> RoomAndNeed(QWidget* control) {
    const QFontMetrics metrics = control->fontMetrics();
    QStyle* style = control->style();
    if (auto* label = qobject_cast<QLabel*>(control)) {
        if (label->text().isEmpty()) return {0, 0};
        return {label->contentsRect().width() - 2 * label->margin() - std::max(label->indent(), 0),
                metrics.horizontalAdvance(Shown(label->text()))};
    }
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        return {style->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width(),
                metrics.horizontalAdvance(Shown(box->text()))};
    }
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        if (button->text().isEmpty()) return {0, 0};
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        if (button->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
        if (button->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
        return {style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width(),
                metrics.horizontalAdvance(Shown(button->text()))};
    }
    if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect title =
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        return {frame->width() - title.left(), metrics.horizontalAdvance(Shown(frame->title()))};
    }
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        const QRect field =
            style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
        int widest = 0;
        for (int i = 0; i < list->count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(list->itemText(i)));
        return {field.width(), widest};
    }
    return {0, 0};
}

std::string Describe(QWidget* control) {
    QString text;
    if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) text = button->text();
    if (auto* frame = qobject_cast<QGroupBox*>(control)) text = frame->title();
    return std::string(control->metaObject()->className()) + " \"" + text.toStdString() + "\"";
}

// Every shown control under `root` whose caption is cut, that runs out of its parent, or that
// overlaps a sibling.
std::vector<std::string> Faults(QWidget* root) {
    std::vector<std::string> faults;
    for (QWidget* control : root->findChildren<QWidget*>()) {
        if (control->isWindow() || !control->isVisibleTo(root)) continue;
        const auto [room, need] = RoomAndNeed(control);
        if (need > room)
            faults.push_back(Describe(control) + " needs " + std::to_string(need) + " has " +
                             std::to_string(room));
        QWidget* parent = control->parentWidget();
        if (!parent->rect().contains(control->geometry()))
            faults.push_back(Describe(control) + " runs out of " + Describe(parent));
        if (!qobject_cast<QGroupBox*>(parent) && parent != root) continue;
        for (QObject* object : parent->children()) {
            auto* sibling = qobject_cast<QWidget*>(object);
            if (sibling && sibling < control && !sibling->isWindow() &&
                sibling->isVisibleTo(root) && sibling->geometry().intersects(control->geometry()))
                faults.push_back(Describe(control) + " overlaps " + Describe(sibling));
        }
    }
    return faults;
}

class CaptionsTest : public WindowTest {};

TEST_F(CaptionsTest, TheSettingsDialogShowsEveryCaptionWhole) {
    for (const char* language : {"0", "1"}) {
        SCOPED_TRACE(std::string("Language ") + language);
        SettingsFolder folder;
        folder.Store((std::string("[Settings]\nLanguage=") + language + "\n").c_str());
        ASSERT_NO_FATAL_FAILURE(Start());
        {
            SettingsDialog dialog(game(), w(), w().cards(), window.get());
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            EXPECT_EQ(Faults(&dialog), std::vector<std::string>{});
            // The dialog grows sideways only as far as its captions and the level lists need,
            // never down: its height is that of its three frames and the button row.
            EXPECT_EQ(dialog.height(), 455);
            EXPECT_GE(dialog.width(), 337);
            EXPECT_LE(dialog.width(), 337 + 160);
        }
        window.reset();
    }
}

TEST_F(CaptionsTest, TheSpeedSliderMarksItsTenPositionsAndNamesItsEnds) {
    ASSERT_NO_FATAL_FAILURE(Start());
    SettingsDialog dialog(game(), w(), w().cards(), window.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QSlider* slider = dialog.speedSlider();
    EXPECT_EQ(slider->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(slider->tickInterval(), 1);
    EXPECT_EQ(slider->maximum() - slider->minimum() + 1, 10);
    const QLabel *slow = nullptr, *fast = nullptr;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("Hidas")) slow = label;
        if (label->text() == QStringLiteral("Nopea")) fast = label;
    }
    ASSERT_TRUE(slow && fast);
    const QRect at = slider->geometry();
    // Under the slider, "Hidas" at its left end and "Nopea" at its right.
    EXPECT_EQ(slow->parentWidget(), slider->parentWidget());
    EXPECT_EQ(slow->geometry().left(), at.left());
    EXPECT_EQ(fast->geometry().right(), at.right());
    EXPECT_GT(slow->geometry().top(), at.bottom());
    EXPECT_EQ(fast->geometry().top(), slow->geometry().top());
}

TEST_F(CaptionsTest, TheTableShowsEveryCaptionWholeAtItsSizeAndScaledUp) {
    ASSERT_NO_FATAL_FAILURE(Start());
    state().frame.debugMode = true;  // the rules panel shown too
    w().RefreshRulesPanel();
    for (const QSize size : {w().size(), w().size() * 3 / 2, w().size() * 2}) {
        w().resize(size);
        QCoreApplication::processEvents();
        for (std::string_view caption :
             {Locale::PlayCard, Locale::PlayCards, Locale::PickUpTrick, Locale::TryFromDeck}) {
            w().SetActionButton(caption, true);
            SCOPED_TRACE(std::string(caption) + " at " + std::to_string(size.width()));
            EXPECT_EQ(Faults(w().table()), std::vector<std::string>{});
        }
        for (int seat = 0; seat < 4; ++seat)
            EXPECT_EQ(w().table()->label(seat)->text().toStdString(),
                      std::string(Locale::DefaultSeatNames[seat]));
    }
}

}  // namespace
}  // namespace kurpalotti::gui
