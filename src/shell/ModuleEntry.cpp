// Entry points of the main module.
