<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>plova::Demo</name>
    <message>
        <location filename="../demo.cpp" line="10"/>
        <source>Multiple Solution Demo</source>
        <translation>多解演示</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="11"/>
        <source>Obstacle Avoidance 1</source>
        <translation>避障演示 1</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="12"/>
        <source>Obstacle Avoidance 2</source>
        <translation>避障演示 2</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="13"/>
        <source>Ordinary Redundant Motion</source>
        <translation>普通冗余运动</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="14"/>
        <source>Collision Detection Demo</source>
        <translation>碰撞检测演示</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="15"/>
        <source>High Impedance</source>
        <translation>高阻抗</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="16"/>
        <source>Low Impedance</source>
        <translation>低阻抗</translation>
    </message>
    <message>
        <location filename="../demo.cpp" line="21"/>
        <source>Demo</source>
        <translation>演示</translation>
    </message>
</context>
<context>
    <name>plova::Help</name>
    <message>
        <location filename="../help.cpp" line="8"/>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
</context>
<context>
    <name>plova::HmiLogPage</name>
    <message>
        <location filename="../hmilogpage.cpp" line="36"/>
        <source>HMI Log</source>
        <translation>示教器日志</translation>
    </message>
    <message>
        <location filename="../hmilogpage.cpp" line="41"/>
        <source>Current Rc</source>
        <translation>当前控制器</translation>
    </message>
    <message>
        <location filename="../hmilogpage.cpp" line="37"/>
        <location filename="../hmilogpage.cpp" line="151"/>
        <location filename="../hmilogpage.cpp" line="154"/>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <location filename="../hmilogpage.cpp" line="37"/>
        <location filename="../hmilogpage.cpp" line="151"/>
        <location filename="../hmilogpage.cpp" line="154"/>
        <source>Date/Time</source>
        <translation>日期/时间</translation>
    </message>
    <message>
        <location filename="../hmilogpage.cpp" line="37"/>
        <source>return</source>
        <translation>返回</translation>
    </message>
    <message>
        <location filename="../hmilogpage.cpp" line="154"/>
        <source>Rc</source>
        <translation>控制器</translation>
    </message>
    <message>
        <location filename="../hmilogpage.cpp" line="185"/>
        <source>reason: %1; repair_method: %2;</source>
        <translation>原因：%1；处理方法：%2；</translation>
    </message>
</context>
<context>
    <name>plova::InternalLogPage</name>
    <message>
        <location filename="../internallogpage.cpp" line="33"/>
        <source>Internal Log</source>
        <translation>内部日志</translation>
    </message>
    <message>
        <location filename="../internallogpage.cpp" line="46"/>
        <source>Log Files</source>
        <translation>日志文件</translation>
    </message>
    <message>
        <location filename="../internallogpage.cpp" line="52"/>
        <source>Sync</source>
        <translation>同步</translation>
    </message>
    <message>
        <location filename="../internallogpage.cpp" line="120"/>
        <source>... the first %1 KB of this file are not shown ...</source>
        <translation>……此文件开头的 %1 KB 未显示……</translation>
    </message>
</context>
<context>
    <name>plova::Log</name>
    <message>
        <location filename="../log.cpp" line="40"/>
        <source>Diagnosis</source>
        <translation>诊断</translation>
    </message>
    <message>
        <location filename="../log.cpp" line="96"/>
        <source>Connection with RC established</source>
        <translation>已与控制器建立连接</translation>
    </message>
    <message>
        <location filename="../log.cpp" line="100"/>
        <source>Disconnected with RC</source>
        <translation>已与控制器断开连接</translation>
    </message>
</context>
<context>
    <name>plova::LogListPage</name>
    <message>
        <location filename="../loglistpage.cpp" line="55"/>
        <source>Info</source>
        <translation>信息</translation>
    </message>
    <message>
        <location filename="../loglistpage.cpp" line="56"/>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <location filename="../loglistpage.cpp" line="57"/>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <location filename="../loglistpage.cpp" line="59"/>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <location filename="../loglistpage.cpp" line="80"/>
        <source>PrePage</source>
        <translation>上一页</translation>
    </message>
    <message>
        <location filename="../loglistpage.cpp" line="94"/>
        <source>NextPage</source>
        <translation>下一页</translation>
    </message>
    <message>
        <location filename="../loglistpage.cpp" line="102"/>
        <source>Details</source>
        <translation>详情</translation>
    </message>
</context>
<context>
    <name>plova::RCLogPage</name>
    <message>
        <location filename="../rclogpage.cpp" line="28"/>
        <source>Controller Log</source>
        <translation>控制器日志</translation>
    </message>
    <message>
        <location filename="../rclogpage.cpp" line="29"/>
        <source>Id</source>
        <translation>编号</translation>
    </message>
    <message>
        <location filename="../rclogpage.cpp" line="29"/>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <location filename="../rclogpage.cpp" line="29"/>
        <source>Date/Time</source>
        <translation>日期/时间</translation>
    </message>
    <message>
        <location filename="../rclogpage.cpp" line="29"/>
        <source>Content</source>
        <translation>内容</translation>
    </message>
    <message>
        <location filename="../rclogpage.cpp" line="30"/>
        <source>Return</source>
        <translation>返回</translation>
    </message>
    <message>
        <location filename="../rclogpage.cpp" line="96"/>
        <source>content: %1;
 reason: %2;
 repair: %3;
</source>
        <translation>内容：%1；
 原因：%2；
 处理：%3；
</translation>
    </message>
</context>
</TS>
