/*
 * Runs a task synchronously; Start sets the status Do and Finish require.
 */
#include "core/task/SimpleTask.h"

namespace BaseFramework {

void SimpleTask::ExecuteInternal() {
    Start();
    Do();
    Finish();
}

}  // namespace BaseFramework
