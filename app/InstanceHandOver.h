#pragma once

#include <QString>

#include <string>
#include <vector>

// A later start's end of the hand-over (see InstanceServer): sends the paths to
// the running viewer of this user and waits for its answer. Blocks, so it runs
// before this process shows any window.
class InstanceHandOver {
public:
    // True when the viewer on `socketPath`, run by `ownUser`, took the paths.
    static bool send(const QString& socketPath, unsigned ownUser, const std::vector<std::u16string>& paths);
};
