// Built without debug information: a frame with a symbol but no source line.
__attribute__((noipa)) void crashWithoutLineInfo()
{
    volatile int *nowhere = nullptr;
    *nowhere = 3;
}
