/*
 * Builds the program's source text by joining the given names into a fixed frame. The names go in
 * unchecked and unescaped, so they must already be valid identifiers.
 */
#include "ProgramSource.h"

std::string PascalProgramSource(const TProgramParts& p) {
  // For Unit1 and Form1 the uses entry reads: Unit1 in 'Unit1.pas' {Form1}.
  return "program " + p.Program + ";\n\nuses\n  Forms,\n  " + p.MainUnit + " in '" + p.MainUnit + ".pas' {" +
         p.FormName + "};\n\n{$R *.res}\n\nbegin\n  Application.Initialize;\n  Application.CreateForm(" +
         p.FormClass + ", " + p.FormName + ");\n  Application.Run;\nend.\n";
}

std::string CppProgramSource(const TProgramParts& p) {
  return "// " + p.Program + ": the program. It creates the main form, " + p.FormClass + " of " + p.MainUnit +
         ",\n// and runs the application until that form closes.\n#include \"Forms.h\"\n#include \"" + p.MainUnit +
         ".h\"\n\nint main() {\n  Application->Initialize();\n  Application->CreateForm(" + p.FormClass +
         "::StaticClass(), " + p.FormName + ");\n  Application->Run();\n  return 0;\n}\n";
}
