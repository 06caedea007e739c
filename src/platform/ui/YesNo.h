#pragma once
// The words every list, printed list and export shows a flag with (printed, posted, …): the
// program speaks one language, whatever the English of the forms it was drawn from.

#include <QString>

#include "platform/ui/Formats.h"

namespace ui {

inline const QString YesNo = QStringLiteral("Ya;Tidak");
inline QString yesNoText(bool value) { return formatBool(value, YesNo); }

}  // namespace ui
