// Qzregprc: announces container classes to the form designer.
#pragma once

#include "System.h"

// Refuses (EComponentError) a class that descends from none of the six base
// container classes; announces every other one, except the bare TForm,
// TDataModule and TFrame, with the designer module kind that edits it.
void RegisterCustomContainerProcImpl(TClass containerClass);
