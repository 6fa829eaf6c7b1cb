// The messages retrieved in one mail check, in the order they were added,
// counted from position 1. The same message may stand in the list more than
// once: nothing is merged by identifier.
#pragma once

#include "import/MailMessage.h"

#include <memory>
#include <vector>

class CMessages {
public:
    using Entry = std::shared_ptr<CMessage>;

    // Appends the message after the last one and returns it.
    Entry Add(Entry message);
    // The message at `position`, 1 to Count(); another position throws
    // std::out_of_range.
    Entry Item(qint32 position) const;
    qint32 Count() const { return qint32(messages_.size()); }
    // Removes the message at `position` (1 to Count(), else std::out_of_range);
    // the ones after it move up by one.
    void Remove(qint32 position);

    // The walk over the messages in order (for a range-for loop).
    std::vector<Entry>::const_iterator begin() const { return messages_.begin(); }
    std::vector<Entry>::const_iterator end() const { return messages_.end(); }

private:
    std::size_t index(qint32 position) const;

    std::vector<Entry> messages_;
};
