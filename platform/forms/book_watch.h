// A window's look, while it shows a list read as of a ReadMark, at whether the
// book has changed since: once a second, and whenever the list scrolls, before
// the rows it brings are drawn. Finding the change is the list's to tell (its
// ReadMark's told); reading it again is the window's.
#pragma once

#include <functional>

#include <QObject>

class QScrollBar;
class QTimer;

namespace forms {

class BookWatch : public QObject {
public:
    // Often enough that a list is never long behind a save; a look costs a
    // read of the book's change counter.
    static constexpr int kIntervalMs = 1000;

    // A watch of `parent`'s list, stopped, named "BookWatch": `check` is the
    // list's look at the book (true when it has changed; throws when the
    // book cannot be asked), made every kIntervalMs while started and
    // whenever `scrollBar` moves.
    BookWatch(QObject* parent, QScrollBar* scrollBar, std::function<bool()> check);

    // Looks from now on: a list was just read.
    void start();
    // Stops looking: there is no list.
    void stop();
    // Looks now. A look that fails (the book busy past its wait) is left to
    // the next look, or to the list's next read, which tells a lasting failure.
    void look();
    // Whether the list must be read again: the book has changed since it was
    // read, or cannot be asked, which the read again then tells. False once
    // a list read since finds the book where it was.
    bool mustReadAgain() const;

private:
    std::function<bool()> m_check;
    QTimer* m_timer = nullptr;
};

} // namespace forms
