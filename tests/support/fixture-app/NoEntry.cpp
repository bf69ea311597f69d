// An app library without the entry point.
extern "C" __attribute__((visibility("default"))) int fixture_not_an_entry()
{
    return 0;
}
