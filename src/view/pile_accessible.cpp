#include "view/pile_accessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <map>

#include "game/game_state.h"
#include "view/pile_picture.h"

namespace kurpalotti {

namespace {

// One card of a pile's reading: the hand's, which can be selected and pressed, or the trick's,
// read only. It stands for its card wherever the card moves in the pile, and is no longer valid
// once the card has left.
class CardAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CardAccessible(PilePicture* picture, int id) : picture_(picture), id_(id) {}

    bool isValid() const override { return !picture_.isNull(); }
    int id() const { return id_; }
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
        const int slot = picture_->SlotOf(id_);
        if (slot >= 0) name_ = QString::fromStdString(Card(slot).name);
        return name_;
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid() || picture_->SlotOf(id_) < 0) return {};
        const QRect place = picture_->CardPlace(picture_->SlotOf(id_));
        return QRect(picture_->mapToGlobal(place.topLeft()), place.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const int slot = picture_->SlotOf(id_);
        if (slot < 0) {
            s.invisible = true;  // the card has left the pile
            return s;
        }
        const bool hand = picture_->index() == 0;
        s.readOnly = !hand;
        s.disabled = !picture_->isEnabled();
        s.invisible = !picture_->isVisible();
        if (hand) {
            s.selectable = true;
            s.multiSelectable = true;
            s.selected = Card(slot).selected;
            s.focusable = true;
            s.focused = picture_->hasFocus() && picture_->focusedCard() == slot;
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // A hand's card is pressed, or toggled, as a click on it would: the rules decide.
    QStringList actionNames() const override {
        if (!isValid() || picture_->index() != 0 || picture_->SlotOf(id_) < 0) return {};
        return {pressAction(), toggleAction()};
    }
    void doAction(const QString& name) override {
        if (actionNames().contains(name)) picture_->Activate(picture_->SlotOf(id_));
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    const CardReading& Card(int slot) const {
        return picture_->reading().cards[static_cast<std::size_t>(slot)];
    }

    QPointer<PilePicture> picture_;
    int id_;
    mutable QString name_;  // the name last read, kept for a card that has left
};

// A pile's picture: its name from its reading, its cards as children.
class PileAccessible : public QAccessibleWidget {
public:
    explicit PileAccessible(PilePicture* picture)
        : QAccessibleWidget(picture, RoleOf(picture->index())), picture_(picture) {}
    ~PileAccessible() override {
        for (const auto& [card, id] : children_)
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
        return CardElement(picture_->reading().cards[static_cast<std::size_t>(index)].id);
    }
    // The element of the card of reading id `card`, made the first time it is asked for.
    QAccessibleInterface* CardElement(int card) const {
        auto [at, made] = children_.try_emplace(card, 0);
        if (made)
            at->second =
                QAccessible::registerAccessibleInterface(new CardAccessible(picture_, card));
        return QAccessible::accessibleInterface(at->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [card, id] : children_)
            if (QAccessible::accessibleInterface(id) == child) return picture_->SlotOf(card);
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
    // The elements of the cards that have stood in the pile, by reading id.
    mutable std::map<int, QAccessible::Id> children_;
};

QAccessibleInterface* PileFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("kurpalotti::PilePicture")) return nullptr;
    auto* picture = qobject_cast<PilePicture*>(object);
    return picture ? new PileAccessible(picture) : nullptr;
}

void Tell(QAccessibleInterface* element, QAccessible::Event type) {
    QAccessibleEvent event(element, type);
    QAccessible::updateAccessibility(&event);
}

void TellSelected(QAccessibleInterface* element, bool selected) {
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(element, changed);
    QAccessible::updateAccessibility(&event);
    Tell(element, selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
}

}  // namespace

void TellReadingChanged(PilePicture& picture, const PileReading& before) {
    if (!QAccessible::isActive()) return;  // no reader listens
    auto* pile = dynamic_cast<PileAccessible*>(QAccessible::queryAccessibleInterface(&picture));
    if (!pile) return;
    const std::vector<CardReading>& was = before.cards;
    const std::vector<CardReading>& is = picture.reading().cards;
    // The cards that stayed in order at both ends; those between left or came.
    std::size_t head = 0;
    while (head < was.size() && head < is.size() && was[head].id == is[head].id)
        ++head;
    std::size_t tail = 0;
    while (tail < was.size() - head && tail < is.size() - head &&
           was[was.size() - 1 - tail].id == is[is.size() - 1 - tail].id)
        ++tail;
    for (std::size_t i = head; i < was.size() - tail; ++i)
        Tell(pile->CardElement(was[i].id), QAccessible::ObjectDestroyed);
    for (std::size_t i = head; i < is.size() - tail; ++i) {
        QAccessibleInterface* card = pile->CardElement(is[i].id);
        Tell(card, QAccessible::ObjectCreated);
        // A card back in the hand may have left it selected: its mark is told afresh.
        if (picture.index() == 0) TellSelected(card, is[i].selected);
    }
    // The cards that stayed: a mark changed, or the name in another language.
    for (std::size_t k = 0; k < is.size(); ++k) {
        const bool stayed = k < head || k >= is.size() - tail;
        if (!stayed) continue;
        const CardReading& then = was[k < head ? k : was.size() - (is.size() - k)];
        QAccessibleInterface* card = pile->CardElement(is[k].id);
        if (then.name != is[k].name) Tell(card, QAccessible::NameChanged);
        if (then.selected != is[k].selected) TellSelected(card, is[k].selected);
    }
}

void InstallPileAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(PileFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace kurpalotti
