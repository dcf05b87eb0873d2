/*
 * Awaits the database import and turns an ImportError into a shown message and the answer false.
 */
#include "screens/ImportFlow.h"

#include "app/Messenger.h"
#include "models/DB.h"
#include "models/ImportError.h"

QCoro::Task<bool> ImportFlow::run() {
    try {
        auto import = DB::importDatabase();
        const bool imported = co_await import;
        co_return imported;
    } catch (const ImportError& refusal) {
        Messenger::instance()->show(refusal.message());
    }
    co_return false;
}
