// EventSignatures: how a handler for each of the platform's event types is
// written in a unit — the Pascal parameter list and the C++ parameter types.
#pragma once

#include <string_view>

struct TEventSignature {
  const char* EventType;  // "TNotifyEvent"
  const char* Pascal;     // "Sender: TObject"
  const char* Cpp;        // "TObject*"
};

// Null for an event type the IDE cannot write handlers for.
const TEventSignature* FindEventSignature(std::string_view eventType);
