/*
 * Answers a widget's tooltip event itself when the widget has a tooltip text, showing that text
 * escaped; returning true keeps Qt from then showing the raw text.
 */
#include "view/plain_tooltips.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace kurpalotti {

QString PlainToolTips::Literal(const QString& text) {
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

bool PlainToolTips::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    const QString text = widget->toolTip();
    // With no text the event goes on, so the widget can still handle it.
    if (text.isEmpty()) return QObject::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), Literal(text), widget, {}, widget->toolTipDuration());
    return true;
}

}  // namespace kurpalotti
