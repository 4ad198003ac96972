// Tooltips as plain text. Qt shows a tooltip as rich text whenever it looks like markup, so a
// player named "<img src=...>" would have the tooltip load that file. This filter shows every
// tooltip of the application as the literal text it holds.
#pragma once

#include <QObject>
#include <QString>

namespace kurpalotti {

class PlainToolTips : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The markup that shows `text` exactly as it is, blanks and line breaks included.
    static QString Literal(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kurpalotti
