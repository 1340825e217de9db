// The timer and the scroll that look at the book for a shown list.
#include "platform/forms/book_watch.h"

#include <exception>
#include <utility>

#include <QScrollBar>
#include <QTimer>

namespace forms {

BookWatch::BookWatch(QObject* parent, QScrollBar* scrollBar, std::function<bool()> check)
    : QObject(parent), m_check{std::move(check)}
{
    setObjectName(QStringLiteral("BookWatch"));
    m_timer = new QTimer(this);
    m_timer->setInterval(kIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &BookWatch::look);
    if (scrollBar)
        connect(scrollBar, &QScrollBar::valueChanged, this, &BookWatch::look);
}

void BookWatch::start()
{
    m_timer->start();
}

void BookWatch::stop()
{
    m_timer->stop();
}

void BookWatch::look()
{
    try {
        m_check();
    } catch (const std::exception&) {
        // The book could not be asked (busy past the wait): the next look, or
        // the list's next read, asks again and tells a lasting failure.
    }
}

bool BookWatch::mustReadAgain() const
{
    try {
        return m_check();
    } catch (const std::exception&) {
        return true;   // reading again tells the failure
    }
}

} // namespace forms
