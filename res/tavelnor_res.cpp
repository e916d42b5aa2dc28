// Intentionally empty: tavelnor_res is only a carrier for the Qt resources that
// qt_add_resources attaches to it, and CMake wants a source to build the archive from.
