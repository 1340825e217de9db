// Test support: answers every message box instead of a person and keeps what
// each one showed. Questions take the queued answers in turn; with none left a
// question is answered Cancel (or No for two buttons), which tests then see.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/messages.h"

namespace testing_support {

class MessageRecorder;

// While each box `boxes` shows, another program (a connection of its own to
// the book at `path`, waiting for no lock) commits `sql`. The text returned
// is then empty when it could, else why not (the book's write lock held while
// the box is read); "no box shown" until a box shows.
std::shared_ptr<const std::string> writeWhileShown(MessageRecorder& boxes, const std::string& path, std::string sql);

class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void answer(forms::Answer a) { m_answers.push_back(a); }
    // Runs `shown` as each box is shown, before it is answered: what the
    // program holds while a person would be reading it.
    void whenShown(std::function<void(const forms::MessageBox&)> shown) { m_shown = std::move(shown); }
    const std::vector<forms::MessageBox>& boxes() const { return m_boxes; }
    // The last box shown; an empty box when there was none.
    forms::MessageBox last() const { return m_boxes.empty() ? forms::MessageBox{} : m_boxes.back(); }
    void clear() { m_boxes.clear(); }

private:
    std::deque<forms::Answer> m_answers;
    std::vector<forms::MessageBox> m_boxes;
    std::function<void(const forms::MessageBox&)> m_shown;
    forms::MessageHook m_previous;
};

} // namespace testing_support
