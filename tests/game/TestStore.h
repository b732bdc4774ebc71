// A preferences store in memory for the game's tests that refuses writes
// while told to, with the reason a real store gives, and that can be told what
// opening it found.
#pragma once

#include <string>

#include "Platform/PreferencesStore.h"

namespace storetest {

class TestStore : public duo::PreferencesStore {
public:
    // While not empty, every write is refused with this reason.
    std::string Refusal;

    void Found(duo::OpeningNews news) { m_opening = std::move(news); }
    // The key holds a value the store could not read, as a damaged file's may.
    void HoldUnreadable(const std::string& key)
    {
        m_values.erase(key);
        m_unreadable.insert(key);
    }

protected:
    duo::WriteResult StoreChange(const std::string&, const Value&) override
    {
        return Refusal.empty() ? duo::WriteResult {} : duo::WriteResult::Refused(Refusal);
    }
};

}
