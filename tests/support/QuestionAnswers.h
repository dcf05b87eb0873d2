#pragma once

#include "app/messages/Question.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

// Answers every question the app asks, as the owner would press its button, and keeps the texts
// asked (tests that go through a flow with a question in it).
class QuestionAnswers : public QObject {
public:
    explicit QuestionAnswers(bool accept = true) : m_accept(accept) {
        connect(Question::instance(), &Question::questionChanged, this, [this] {
            if (!Question::instance()->asking())
                return;
            asked << Question::instance()->text();
            const bool accept = m_accept;
            QTimer::singleShot(0, Question::instance(), [accept] { Question::instance()->answer(accept); });
        });
    }
    void setAccept(bool accept) { m_accept = accept; }

    QStringList asked;

private:
    bool m_accept;
};
