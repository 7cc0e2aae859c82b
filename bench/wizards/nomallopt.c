/* Preloaded by bench_packheap into its second process: every mallopt call there does
   nothing, so that the export runs with the C library's heap as it comes, the floor the
   export's heap setting is weighed against. */
int mallopt(int param, int value)
{
    (void)param;
    (void)value;
    return 1;
}
