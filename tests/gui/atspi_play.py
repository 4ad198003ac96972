#!/usr/bin/python3
"""Plays a whole deal of the running game through AT-SPI, as a screen reader user would.

It finds the game's window on the accessibility bus, reads the hand's cards by name, selects a
card with the card's own action (the first one the rules take, else the Deck, else the trick) and
presses the action button, until the score box opens. Everything it hears (name changes of the
status line and the latest-move line, focus and selection events) is printed as it comes.

    atspi_play.py [SECONDS]

Exit status 0: a whole deal was played and the hand's cards were read by name; 1 otherwise.
"""
import sys

import pyatspi
from gi.repository import GLib

LIMIT = float(sys.argv[1]) if len(sys.argv) > 1 else 120
heard = []
result = {"turns": 0, "cards_read": 0, "unanswered": 0, "ok": False,
          "why": "the deal did not end in time"}


def say(line):
    print(line, flush=True)


def find(node, test, depth=0):
    """The first element under `node`, itself included, that passes `test`. An element that
    cannot be read (one the window is replacing at that moment) is passed over."""
    if node is None or depth > 30:
        return None
    try:
        if test(node):
            return node
        count = node.childCount
    except Exception:
        return None
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        hit = find(child, test, depth + 1)
        if hit is not None:
            return hit
    return None


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        if a is not None and a.name in ("kurpalotti", "Kurpalotti"):
            return a
    return None


def fresh(node):
    """The element read afresh from the window, as a screen reader reads what the player asks
    for: the bus's copies of names and states may lag behind (Qt's name changes do not carry
    the new name)."""
    if node is not None:
        node.clear_cache()
    return node


def by_role_and_prefix(root, role, prefixes):
    return fresh(find(root, lambda n: fresh(n).getRole() == role
                      and any(n.name.startswith(p) for p in prefixes)))


def actions(node):
    try:
        act = node.queryAction()
    except NotImplementedError:
        return None, []
    return act, [act.getName(i) for i in range(act.nActions)]


def do(node, names):
    act, have = actions(node)
    for i, name in enumerate(have):
        if name in names:
            act.doAction(i)
            return True
    return False


# The piles' names as the game gives them, in Finnish and in English.
PILES = {"deck": ("Pakka:", "Deck:"), "trick": ("Tikki:", "Table:")}
# The action button's captions.
BUTTONS = ("Pelaa ", "Nosta ", "Kokeile ", "Play ", "Pick ", "Try ")


def on_event(event):
    try:
        # As a screen reader does: what an event is about is read afresh, not from the bus's
        # copies (Qt's name changes do not carry the new name).
        event.source.clear_cache()
        name = event.source.name
    except Exception:
        name = "?"
    if event.type.startswith("object:property-change:accessible-name"):
        heard.append(name)
        say("  heard: " + name)
    elif event.type.startswith("object:state-changed:selected") and event.detail1:
        say("  selected: " + name)
    elif event.type.startswith("object:state-changed:focused") and event.detail1:
        say("  focus: " + name)


def step():
    try:
        return play_step()
    except GLib.GError as error:
        # A call the window did not answer in time (it answers between the pauses of a turn):
        # counted, and the next step reads the table again.
        result["unanswered"] += 1
        say("  no answer: %s" % error.message.split(".")[0])
        return True


def play_step():
    root = app()
    if root is None:
        return True  # not on the bus yet
    # The score box ends the deal.
    if find(root, lambda n: n.getRole() == pyatspi.ROLE_DIALOG or n.getRole() == pyatspi.ROLE_ALERT):
        result["ok"] = result["turns"] > 0 and result["cards_read"] > 0
        result["why"] = "" if result["ok"] else "the deal ended before the human moved"
        pyatspi.Registry.stop()
        return False
    hand = by_role_and_prefix(root, pyatspi.ROLE_LIST, ("Pelaaja 1:", "Player 1:"))
    deck = by_role_and_prefix(root, pyatspi.ROLE_PUSH_BUTTON, PILES["deck"])
    trick = by_role_and_prefix(root, pyatspi.ROLE_LIST, PILES["trick"])
    if hand is None or not hand.getState().contains(pyatspi.STATE_ENABLED):
        return True  # the computer seats are playing
    cards = [fresh(hand.getChildAtIndex(i)) for i in range(hand.childCount)]
    cards = [c for c in cards if c is not None]
    names = [c.name for c in cards]
    result["turns"] += 1
    result["cards_read"] += len(names)
    say("turn %d, hand: %s; %s; %s" % (result["turns"], ", ".join(names),
                                         deck.name if deck else "?", trick.name if trick else "?"))
    if trick is not None and trick.childCount:
        say("  trick, top first: " + ", ".join(fresh(trick.getChildAtIndex(i)).name
                                              for i in range(trick.childCount)))
    chosen = None
    for card in cards:
        do(card, ("Toggle", "toggle", "Press", "press"))
        if fresh(card).getState().contains(pyatspi.STATE_SELECTED):
            chosen = card.name
            break
    if chosen is None:
        # Nothing in the hand goes: the Deck is tried while it lasts, else the trick picked up.
        if deck is not None and not deck.name.endswith((" 0 korttia", " 0 cards")):
            chosen = "the Deck"
            do(deck, ("Press", "press"))
        elif trick is not None:
            chosen = "the trick"
            do(trick, ("Press", "press"))
    button = by_role_and_prefix(root, pyatspi.ROLE_PUSH_BUTTON, BUTTONS)
    if button is None:
        # Not found while the window was busy: the next step reads the table again.
        say("  chose %s; the button was not found this time" % chosen)
        return True
    # The button says what it does and which cards it lays.
    say("  chose %s; button: %s (%s)" % (chosen, button.name, button.description))
    do(button, ("Press", "press"))
    return True


def give_up():
    pyatspi.Registry.stop()
    return False


# Listening keeps the bus's copies of the names, descriptions and states current as well.
from gi.repository import Atspi  # noqa: E402

Atspi.set_timeout(5000, -1)  # an unanswered call gives up after 5 s, not 25 s
for kind in ("object:property-change", "object:state-changed", "object:children-changed"):
    pyatspi.Registry.registerEventListener(on_event, kind)
GLib.timeout_add(700, step)
GLib.timeout_add(int(LIMIT * 1000), give_up)
pyatspi.Registry.start()
say("turns played: %d, card names read: %d, lines heard: %d, calls unanswered: %d"
    % (result["turns"], result["cards_read"], len(heard), result["unanswered"]))
if not result["ok"]:
    say("FAIL: " + result["why"])
sys.exit(0 if result["ok"] else 1)
