#include "view/pile_accessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <vector>

#include "game/game_state.h"
#include "view/pile_picture.h"

namespace kurpalotti {

namespace {

// One card of a pile's reading: the hand's, which can be selected and pressed, or the trick's,
// read only.
class CardAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CardAccessible(PilePicture* picture, int slot) : picture_(picture), slot_(slot) {}

    bool isValid() const override {
        return picture_ && slot_ < static_cast<int>(picture_->reading().cards.size());
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return picture_ ? picture_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return picture_ ? QAccessible::queryAccessibleInterface(picture_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid() || t != QAccessible::Name) return {};
        return QString::fromStdString(Card().name);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect place = picture_->CardPlace(slot_);
        return QRect(picture_->mapToGlobal(place.topLeft()), place.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const bool hand = picture_->index() == 0;
        s.readOnly = !hand;
        s.disabled = !picture_->isEnabled();
        s.invisible = !picture_->isVisible();
        if (hand) {
            s.selectable = true;
            s.multiSelectable = true;
            s.selected = Card().selected;
            s.focusable = true;
            s.focused = picture_->hasFocus() && picture_->focusedCard() == slot_;
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // A hand's card is pressed, or toggled, as a click on it would: the rules decide.
    QStringList actionNames() const override {
        if (!isValid() || picture_->index() != 0) return {};
        return {pressAction(), toggleAction()};
    }
    void doAction(const QString& name) override {
        if (actionNames().contains(name)) picture_->Activate(slot_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    const CardReading& Card() const {
        return picture_->reading().cards[static_cast<std::size_t>(slot_)];
    }

    QPointer<PilePicture> picture_;
    int slot_;
};

// A pile's picture: its name from its reading, its cards as children.
class PileAccessible : public QAccessibleWidget {
public:
    explicit PileAccessible(PilePicture* picture)
        : QAccessibleWidget(picture, RoleOf(picture->index())), picture_(picture) {}
    ~PileAccessible() override {
        for (QAccessible::Id id : children_)
            QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && !picture_->reading().name.empty())
            return QString::fromStdString(picture_->reading().name);
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return static_cast<int>(picture_->reading().cards.size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        while (static_cast<int>(children_.size()) <= index) {
            auto* card = new CardAccessible(picture_, static_cast<int>(children_.size()));
            children_.push_back(QAccessible::registerAccessibleInterface(card));
        }
        return QAccessible::accessibleInterface(children_[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < children_.size() && static_cast<int>(i) < childCount(); ++i)
            if (QAccessible::accessibleInterface(children_[i]) == child) return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = picture_->mapFromGlobal(QPoint(x, y));
        // The card on top at that point: the hand's later cards lie over earlier ones, the
        // trick's top card (child 0) over those below it.
        const int n = childCount();
        for (int k = 0; k < n; ++k) {
            const int i = picture_->index() == 0 ? n - 1 - k : k;
            if (picture_->CardPlace(i).contains(at)) return child(i);
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        if (!picture_->hasFocus()) return nullptr;
        const int slot = picture_->focusedCard();
        return slot >= 0 && slot < childCount() ? child(slot) : const_cast<PileAccessible*>(this);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (picture_->index() == 0) s.multiSelectable = true;
        return s;
    }

    // The Deck and the trick are pressed as a click on them would be.
    QStringList actionNames() const override {
        const int index = picture_->index();
        if (index == kDeck || index == kTablePile) return {pressAction()};
        return QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction() && actionNames().contains(name)) picture_->Activate(-1);
    }

private:
    static QAccessible::Role RoleOf(int index) {
        if (index == 0 || index == kTablePile) return QAccessible::List;
        if (index == kDeck) return QAccessible::Button;
        return QAccessible::Graphic;
    }

    PilePicture* picture_;
    mutable std::vector<QAccessible::Id> children_;
};

QAccessibleInterface* PileFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("kurpalotti::PilePicture")) return nullptr;
    auto* picture = qobject_cast<PilePicture*>(object);
    return picture ? new PileAccessible(picture) : nullptr;
}

}  // namespace

void InstallPileAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(PileFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace kurpalotti
