// The reader finds a class's next property where the class's last instance
// had it; reading a layout so must give what looking each property up by
// name gives. Shared by the fuzz target and the test over the corpus.
#pragma once

#include <string>

#include "Classes.h"

// The layout that what `binary` reads into writes back, or, when the read
// or the write fails, the message it failed with.
inline std::string ReadBack(const std::string& binary, bool plainPropertyLookup) {
  try {
    TStringStream stream(binary);
    Owned<TComponent> root;
    {
      TReader reader(&stream);
      reader.SetPlainPropertyLookup(plainPropertyLookup);
      root.reset(reader.ReadRootComponent(nullptr));
    }
    TStringStream written;
    written.WriteComponent(root.get());
    return written.DataString();
  } catch (const Exception& e) {
    return "failed: " + e.Message();
  }
}
