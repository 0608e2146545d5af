// ObjectText: conversion of stored layouts between the binary form stream
// ("TPF0") and its readable text form (object ... end).
//
// The conversion is purely syntactic: no class is looked up and no component
// is built. The build turns layout sources kept in text form into binary
// resources with it; the designer turns what the writer produced into text.
#pragma once

#include <string>
#include <string_view>

#include "Classes.h"
#include "SysUtils.h"

// Malformed text form: "<what> on line <n>".
DECLARE_EXCEPTION(EParserError, Exception)

// Text form to binary form stream; a leading UTF-8 byte order mark is
// skipped. Raises EParserError.
std::string ObjectTextToBinary(std::string_view text);
// Binary form stream to text form (two spaces of indentation per level, LF
// line ends). Raises EReadError.
std::string ObjectBinaryToText(std::string_view binary);

// The same over streams: the rest of `input` from its position is converted
// and written to `output` at its position.
void ObjectTextToBinary(TStream& input, TStream& output);
void ObjectBinaryToText(TStream& input, TStream& output);
