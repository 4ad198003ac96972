#include "view/fit_captions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <vector>

namespace kurpalotti {

namespace {

// A caption as drawn: "&" marks the mnemonic letter and "&&" stands for "&".
QString Shown(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    return shown;
}

bool SameRow(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

struct Child {
    QWidget* widget;
    QRect before;
    int grown = 0;  // how much wider it became
    int moved = 0;  // how far right it moved
};

// Fits the captions of `parent`'s children (and theirs, deepest first) and returns how much
// wider `parent` itself must become to hold them with its old right margin.
int FitChildren(QWidget* parent) {
    std::vector<Child> children;
    for (QObject* object : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget && !widget->isWindow()) children.push_back({widget, widget->geometry()});
    }
    if (children.empty()) return 0;
    std::sort(children.begin(), children.end(),
              [](const Child& a, const Child& b) { return a.before.left() < b.before.left(); });

    for (Child& child : children) {
        const int needed =
            std::max(CaptionWidth(child.widget), child.before.width() + FitChildren(child.widget));
        child.grown = std::max(0, needed - child.before.width());
    }
    // Left to right, each control moves along by as much as anything before it in its row
    // grew or moved.
    for (size_t i = 0; i < children.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (SameRow(children[j].before, children[i].before) &&
                children[j].before.right() < children[i].before.left())
                children[i].moved =
                    std::max(children[i].moved, children[j].moved + children[j].grown);

    int oldExtent = 0, newExtent = 0;
    for (const Child& child : children) {
        oldExtent = std::max(oldExtent, child.before.right() + 1);
        newExtent = std::max(newExtent, child.before.right() + 1 + child.moved + child.grown);
    }
    // What reached the right margin keeps to it: frames widen to it, rows of buttons move along.
    const int growth = newExtent - oldExtent;
    if (growth > 0) {
        for (Child& child : children) {
            if (child.before.right() + 1 != oldExtent) continue;
            const int shortOf = newExtent - (child.before.right() + 1 + child.moved + child.grown);
            if (shortOf <= 0) continue;
            if (qobject_cast<QGroupBox*>(child.widget)) {
                child.grown += shortOf;
            } else if (qobject_cast<QPushButton*>(child.widget)) {
                const int rowMoved = child.moved;
                for (Child& other : children)
                    if (qobject_cast<QPushButton*>(other.widget) &&
                        SameRow(other.before, child.before) && other.moved == rowMoved)
                        other.moved += shortOf;
            }
        }
    }
    for (const Child& child : children)
        if (child.grown || child.moved)
            child.widget->setGeometry(child.before.x() + child.moved, child.before.y(),
                                      child.before.width() + child.grown, child.before.height());
    return growth;
}

}  // namespace

int CaptionWidth(const QWidget* control) {
    const QFontMetrics metrics = control->fontMetrics();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text().isEmpty() || label->wordWrap() ? 0 : label->sizeHint().width();
    if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control))
        return static_cast<const QAbstractButton*>(control)->sizeHint().width();
    if (auto* button = qobject_cast<const QPushButton*>(control)) {
        if (button->text().isEmpty()) return 0;
        // The style's margins around the text, without the least width some styles give every
        // button.
        QStyleOptionButton option;
        option.initFrom(button);
        const QStyle* style = button->style();
        int frame = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
                    2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        if (button->autoDefault() || button->isDefault())
            frame += 2 * style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &option, button);
        return metrics.horizontalAdvance(Shown(button->text())) + frame;
    }
    if (auto* frame = qobject_cast<const QGroupBox*>(control))
        return frame->title().isEmpty() ? 0 : frame->minimumSizeHint().width();
    if (auto* list = qobject_cast<const QComboBox*>(control))
        return list->count() ? list->sizeHint().width() : 0;  // its longest entry, arrow and frame
    return 0;
}

void FitCaptions(QWidget* window) {
    const int growth = FitChildren(window);
    if (growth <= 0) return;
    const bool fixed = window->minimumSize() == window->maximumSize();
    const QSize size(window->width() + growth, window->height());
    if (fixed)
        window->setFixedSize(size);
    else
        window->resize(size);
}

}  // namespace kurpalotti
