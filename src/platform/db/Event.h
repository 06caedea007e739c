#pragma once
// An event of a dataset or a field with any number of handlers, called in the order they were
// added. A handler that throws stops the operation it was asked about, and the handlers after
// it are not called. Handlers are only ever added: a window's rule can never replace the rule a
// base class hung on the same event (the editor base's UpdateNo rule on the header's
// beforePost, say), because assigning to an event does not compile.

#include <functional>
#include <utility>
#include <vector>

namespace db {

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void add(Handler handler)
    {
        if (handler) handlers_.push_back(std::move(handler));
    }
    Event& operator+=(Handler handler)
    {
        add(std::move(handler));
        return *this;
    }

    explicit operator bool() const { return !handlers_.empty(); }

    // Handlers added while the event runs wait for its next time.
    void operator()(Args... args) const
    {
        const size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i) handlers_[i](args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace db
