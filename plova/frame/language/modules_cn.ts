<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>plova::Monitor</name>
    <message>
        <source>Monitor</source>
        <translation>监控</translation>
    </message>
</context>
<context>
    <name>plova::SideMove</name>
    <message>
        <source>SideMove</source>
        <translation>侧边移动</translation>
    </message>
</context>
</TS>
