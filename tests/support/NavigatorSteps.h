#pragma once

#include "ScreenNamed.h"
#include "app/navigation/Navigator.h"
#include "app/tasks/Async.h"

#include <QStringList>

// Drives the Navigator through a test's script, step by step: "Home" or "root:Home" shows a first
// screen (replacing the whole stack), "push:Tiler", "replace:Login", "dialog:<name>" opens a
// dialog entry, "back" is the back action. A misspelt screen stops the test.
inline void runNavigatorSteps(const QStringList& steps) {
    Navigator* nav = Navigator::instance();
    for (const QString& step : steps) {
        const QString arg = step.section(QLatin1Char(':'), 1);
        if (step.startsWith(QLatin1String("push:")))
            Async::fireAndForget(nav->push(screenNamed(arg)));
        else if (step.startsWith(QLatin1String("replace:")))
            nav->replace(screenNamed(arg));
        else if (step.startsWith(QLatin1String("dialog:")))
            nav->openDialog(arg);
        else if (step.startsWith(QLatin1String("root:")))
            nav->setRoot(screenNamed(arg));
        else if (step == QLatin1String("back"))
            nav->back();
        else
            nav->setRoot(screenNamed(step));
    }
}
