#pragma once

#include <QCoro/QCoroTask>

// The import of a vault file as the screens offer it (Settings, and Register's menu): runs
// DB::importDatabase and, when the chosen file is refused as not a vault, shows the refusal's
// message ("This file is not a Tessely vault. Nothing was imported.") and answers false with the
// vault unchanged. Answers true only when a file was imported; false also when the chooser was
// cancelled or the permission refused (nothing shown then). Other failures propagate.
class ImportFlow {
public:
    ImportFlow() = delete;

    static QCoro::Task<bool> run();
};
