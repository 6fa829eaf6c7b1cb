/*
 * Keeps shared message pointers in a vector. index turns a 1-based position into a vector index
 * after a range check, so Item and Remove refuse the same positions.
 */
#include "import/MailMessages.h"

#include <stdexcept>

CMessages::Entry CMessages::Add(Entry message)
{
    messages_.push_back(message);
    return message;
}

std::size_t CMessages::index(qint32 position) const
{
    if (position < 1 || position > Count())
        throw std::out_of_range("no message at that position of the list");
    return std::size_t(position - 1);
}

CMessages::Entry CMessages::Item(qint32 position) const { return messages_.at(index(position)); }

void CMessages::Remove(qint32 position) { messages_.erase(messages_.begin() + qsizetype(index(position))); }
