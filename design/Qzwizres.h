// Qzwizres: the unit source templates of the new-container wizard, string
// resources of the design package. Each holds the placeholders %UnitIdent%,
// %AddUnit%, %ClassName%, %AncestorName% (and %FormName% in the form's).
#pragma once

#include "System.h"

// A custom container class that registers itself in the container registry.
extern const TResStringRec sQzSourceContainerReg;
// A form or data-module descendant with its stored layout.
extern const TResStringRec sQzSourceForm;
// A frame or box descendant with its stored layout, put on the palette.
extern const TResStringRec sQzSourceContainer;
