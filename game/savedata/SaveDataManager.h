#pragma once

namespace game {

// Flushing and wiping the saved data.
class SaveDataManager {
public:
    // Flushes the preference store to persistent storage.
    static void Save();
    // Deletes every entry of the preference store.
    static void DeleteAll();
};

}  // namespace game
