// The commands of quarnel-bench, one file each. A command gets the arguments after its name
// and returns the exit code; it prints its result (one JSON line) on standard output.
#pragma once

int OpenCommand(int argc, char** argv);
int SaveCommand(int argc, char** argv);
int SynthCommand(int argc, char** argv);
int GenerateCommand(int argc, char** argv);
int ExportDotCommand(int argc, char** argv);
int EditCommand(int argc, char** argv);
int ImportCommand(int argc, char** argv);
#ifdef QN_BENCH_EXPORT
int ExportCommand(int argc, char** argv);  // built with the GUI library only
#endif
