#pragma once

#include <string>

namespace talvani {

// The application event: a named message broadcast on the stage. It carries no other data.
class CustomEvent {
public:
    static inline const std::string CLOSE_LANGUAGE = "CLOSE_LANGUAGE";
    static inline const std::string OPEN_RATING = "OPEN_RATING";
    static inline const std::string CLOSE_RATING = "CLOSE_RATING";
    static inline const std::string OPEN_MUSIC_LOAD = "OPEN_MUSIC_LOAD";
    static inline const std::string CLOSE_MUSIC_LOAD = "CLOSE_MUSIC_LOAD";

    explicit CustomEvent(std::string type)
        : m_type(std::move(type))
    {
    }
    std::string const& type() const { return m_type; }

    // Delivers the event at once to the stage's subscribers of its type.
    static void Broadcast(std::string const& type);

private:
    std::string m_type;
};

}
