/*
 * ask() publishes a question and suspends its caller until answer() completes it with the owner's
 * choice.
 */
#include "app/messages/Question.h"

Question::Question(QObject* parent) : QObject(parent) {}

Question* Question::instance() {
    static Question* question = new Question();
    return question;
}

Question* Question::create(QQmlEngine*, QJSEngine*) {
    Question* question = instance();
    QQmlEngine::setObjectOwnership(question, QQmlEngine::CppOwnership);
    return question;
}

QCoro::Task<bool> Question::ask(QString text, QString accept, QString reject) {
    if (m_asking)
        answer(false);
    // Each question needs a fresh completion, or the previous answer could be taken for this one.
    m_answer = Completion<bool>();
    Completion<bool> answered = m_answer;
    m_text = std::move(text);
    m_accept = std::move(accept);
    m_reject = std::move(reject);
    m_asking = true;
    emit questionChanged();
    auto waiting = answered.wait();
    co_return co_await waiting;
}

void Question::answer(bool accepted) {
    if (!m_asking)
        return;
    // Cleared before completing, so a repeated answer is ignored and a resumed asker may ask
    // again.
    m_asking = false;
    emit questionChanged();
    m_answer.complete(accepted);
}
