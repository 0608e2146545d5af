// A handler for a notify event (OnChange, OnResize, ...) that counts how
// often the event is raised.
#pragma once

#include "System.h"

class TChangeCounter : public TObject {
 public:
  TNotifyEvent Event() { return MakeEvent<TNotifyEvent, &TChangeCounter::Changed>(this); }
  int Count = 0;

 private:
  void Changed(TObject*) { ++Count; }
};
