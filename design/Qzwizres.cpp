#include "Qzwizres.h"

#include "SysInit.h"

// The texts are templates/QzSource*.pas, embedded under these identifiers.
RESOURCESTRING(sQzSourceContainerReg, 65520)
RESOURCESTRING(sQzSourceForm, 65521)
RESOURCESTRING(sQzSourceContainer, 65522)
// templates/cpp/QzSource*.h and .cpp.
RESOURCESTRING(sQzSourceContainerRegH, 65514)
RESOURCESTRING(sQzSourceContainerRegCpp, 65515)
RESOURCESTRING(sQzSourceFormH, 65516)
RESOURCESTRING(sQzSourceFormCpp, 65517)
RESOURCESTRING(sQzSourceContainerH, 65518)
RESOURCESTRING(sQzSourceContainerCpp, 65519)

DEFINE_EMPTY_UNIT(Qzwizres)
