#pragma once
// A library opened at run time by its soname, for what most runs never need:
// linking it would cost every start of the programs.

#include <dlfcn.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace analysis {

class SharedLibrary {
public:
    // Throws where the library cannot be opened.
    explicit SharedLibrary(const char *soname) : library_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
        if (!library_) throw std::runtime_error(dlerror());
    }

    // A function of the library by its name, as the type of its declaration; throws where it has none.
    template <typename Function>
    Function Symbol(const char *name) const {
        void *symbol = dlsym(library_.get(), name);
        if (!symbol) throw std::runtime_error(std::string("no ") + name + " in the library");
        return reinterpret_cast<Function>(symbol);
    }

private:
    struct Closer {
        void operator()(void *library) const { dlclose(library); }
    };
    std::unique_ptr<void, Closer> library_;
};

}  // namespace analysis
