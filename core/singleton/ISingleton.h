#pragma once

namespace BaseFramework {

/// A module that exists once per process: set-up in OnInit(), tear-down in Dispose().
class ISingleton {
public:
    virtual ~ISingleton() = default;
    virtual void Dispose() = 0;
    virtual void OnInit() = 0;
};

}  // namespace BaseFramework
