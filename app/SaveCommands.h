#pragma once
#include "app/AppOptions.h"

/// --export-save FILE: writes the save of the data folder as one text (SaveText) to FILE,
/// through a file beside it. Exit code 0, or 1 with one line on standard error.
int ExportSave(const AppOptions& options);
/// --import-save FILE: reads FILE and, only when it is whole (SaveText::Read and every player
/// record reads back), backs the current save up and replaces it with FILE's entries in one
/// transaction. Exit code 0, or 1 with one line on standard error and the save unchanged.
int ImportSave(const AppOptions& options);
