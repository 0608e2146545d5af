// Qzwizres: the unit source templates of the new-container wizard, string
// resources of the design package. Each holds the placeholders %UnitIdent%,
// %AddUnit%, %ClassName%, %AncestorName% (and %FormName% in the form's).
// The Object Pascal templates are units; the C++ ones come in pairs, the
// header (H) and the source (Cpp) of the same three kinds of unit.
#pragma once

#include "System.h"

// A custom container class that registers itself in the container registry.
extern const TResStringRec sQzSourceContainerReg;
// A form or data-module descendant with its stored layout.
extern const TResStringRec sQzSourceForm;
// A frame or box descendant with its stored layout, put on the palette.
extern const TResStringRec sQzSourceContainer;

// The same three kinds of unit in C++.
extern const TResStringRec sQzSourceContainerRegH;
extern const TResStringRec sQzSourceContainerRegCpp;
extern const TResStringRec sQzSourceFormH;
extern const TResStringRec sQzSourceFormCpp;
extern const TResStringRec sQzSourceContainerH;
extern const TResStringRec sQzSourceContainerCpp;
