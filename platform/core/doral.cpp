// The core layer: module-object tree, resources, states, channels, commands and loggers.
