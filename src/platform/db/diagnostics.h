#pragma once

#include <QString>

#include <functional>

namespace korva::db {

// Lines in which the engine says what it chose for a connection and why
// (a faster equivalent it does not use there, say): neither errors nor
// anything a user needs on every run. They go nowhere until the program sets
// a sink; the batch tool writes them to standard error with --verbose.

// Receives one line, without a line end. Called on the thread of the
// connection that has something to say; must not throw.
using DiagnosticSink = std::function<void(const QString& line)>;

// Replaces the engine-wide sink; an empty one sends the lines nowhere.
void setDiagnosticSink(DiagnosticSink sink);

// Hands `line` to the sink, if one is set.
void diagnose(const QString& line);

} // namespace korva::db
