// The recording message hook.
#include "tests/support/message_recorder.h"

#include "platform/data/database.h"

namespace testing_support {

std::shared_ptr<const std::string> writeWhileShown(MessageRecorder& boxes, const std::string& path, std::string sql)
{
    // Both the connection and the outcome are shared pointers so the hook's lambda keeps them
    // alive after this function returns.
    auto other = std::make_shared<platform::Database>(platform::Database::open(path));
    // With a zero timeout, a held lock fails at once with a busy error instead of blocking the
    // single test thread.
    other->execScript("PRAGMA busy_timeout = 0");
    auto outcome = std::make_shared<std::string>("no box shown");
    // This replaces any earlier whenShown callback, so only the latest writeWhileShown acts.
    boxes.whenShown([other, outcome, sql = std::move(sql)](const forms::MessageBox&) {
        try {
            other->execScript(sql);
            outcome->clear();
        } catch (const platform::DbError& e) {
            *outcome = e.what();
        }
    });
    return outcome;
}

MessageRecorder::MessageRecorder()
{
    m_previous = forms::setMessageHook([this](const forms::MessageBox& box) {
        m_boxes.push_back(box);
        // The callback runs before the answer is chosen, while the program still holds whatever it
        // held when it showed the box.
        if (m_shown)
            m_shown(box);
        // A box with only an Ok button takes no queued answer.
        if (box.buttons == forms::Buttons::Ok)
            return forms::Answer::Ok;
        if (!m_answers.empty()) {
            const auto a = m_answers.front();
            m_answers.pop_front();
            return a;
        }
        // With no answers queued, a Yes/No question gets No and any other question gets Cancel.
        return box.buttons == forms::Buttons::YesNo ? forms::Answer::No : forms::Answer::Cancel;
    });
}

MessageRecorder::~MessageRecorder()
{
    // The hook that was in place before this recorder is restored.
    forms::setMessageHook(std::move(m_previous));
}

} // namespace testing_support
