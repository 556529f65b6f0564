/* A test library that is no editor module: it exports no Invoke. */
int NotInvoke(void)
{
    return 7;
}
