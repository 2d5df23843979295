#pragma once

#include <QString>

namespace quibbet {

// Local file-system paths built by plain string rules. QDir and QFileInfo read
// a leading ":" as Qt's resource prefix, so `QDir(folder).filePath(":a.png")`
// is ":a.png", which names a file in the process's current folder (or an
// embedded resource) rather than one in `folder`. Names that come from outside
// (dropped files, export base names, the command line) go through these.
namespace LocalPaths {

// `path` as a clean absolute path; a relative one is taken from the current
// folder. Empty stays empty.
QString absolute(const QString& path);

// The entry `name` inside `folder`: the absolute folder, "/", the name. The
// caller makes sure `name` is one file name (not empty, no "/", not "." or
// ".."); nothing in it is interpreted.
QString inFolder(const QString& folder, const QString& name);

// A base folder of the XDG base directory rules: what `variable` names when
// that is an absolute path (relative values are ignored), else
// `homeFallback` under the home folder (for example ".local/state").
QString xdgBaseFolder(const char* variable, const QString& homeFallback);

} // namespace LocalPaths
} // namespace quibbet
