#pragma once

// A narrow seam in front of something the system does (start a process, end the
// process, show a dialog). Code calls Seam<T>::current(), which is the real
// implementation T::system() unless another one has been installed in its place.
template <typename Interface> class Seam
{
public:
    static Interface &current() { return s_installed ? *s_installed : Interface::system(); }

    // Puts replacement in place of the real implementation; nullptr restores it.
    static void install(Interface *replacement) { s_installed = replacement; }

private:
    inline static Interface *s_installed = nullptr;
};

// Installs a replacement for the lifetime of a scope.
template <typename Interface> class ScopedSeam
{
public:
    explicit ScopedSeam(Interface *replacement) { Seam<Interface>::install(replacement); }
    ~ScopedSeam() { Seam<Interface>::install(nullptr); }
    ScopedSeam(const ScopedSeam &) = delete;
    ScopedSeam &operator=(const ScopedSeam &) = delete;
};
