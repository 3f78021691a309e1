#pragma once

namespace stackyard {

class AuthoredCheck;
class LevelManager;

// The level manager's content as the loader checks it before anything plays:
// its templates and tables, and every level template against the carriers
// (a gate for each) and the colour tables (an entry for each colour used).
class LevelContentCheck {
public:
    explicit LevelContentCheck(const LevelManager& levels) : levels_(levels) {}

    void Run(AuthoredCheck& check) const;

private:
    void CheckLevels(AuthoredCheck& check) const;

    const LevelManager& levels_;
};

}  // namespace stackyard
