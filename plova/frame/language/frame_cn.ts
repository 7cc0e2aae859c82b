<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>HomeMenu</name>
    <message>
        <source>Move</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>项目</translation>
    </message>
    <message>
        <source>Robot</source>
        <translation>机器人</translation>
    </message>
    <message>
        <source>Diagnosis</source>
        <translation>诊断</translation>
    </message>
    <message>
        <source>Demo</source>
        <translation>演示</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
</context>
<context>
    <name>TWMenu</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>plova::BodyTB</name>
    <message>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>No Robot</source>
        <translation>无机器人</translation>
    </message>
    <message>
        <source>Controller is busy...</source>
        <translation>控制器忙……</translation>
    </message>
    <message>
        <source>Mode transformation will trigger an emergency stop, whether to continue execution?</source>
        <translation>切换模式将触发急停，是否继续执行？</translation>
    </message>
    <message>
        <source>Forbidden to operate the robot while it is running!</source>
        <translation>机器人运行时禁止操作！</translation>
    </message>
    <message>
        <source>No Project</source>
        <translation>无项目</translation>
    </message>
    <message>
        <source>Project: %1</source>
        <translation>项目：%1</translation>
    </message>
    <message>
        <source>System ready.</source>
        <translation>系统就绪。</translation>
    </message>
    <message>
        <source>Unknown alarm title</source>
        <translation>未知报警</translation>
    </message>
</context>
<context>
    <name>plova::Plova</name>
    <message>
        <source>Are you sure to exit? Please make sure all the necessary data is saved and synchronized with the robot controller.</source>
        <translation>确定要退出吗？请确认所有必要的数据均已保存并与机器人控制器同步。</translation>
    </message>
</context>
<context>
    <name>user</name>
    <message>
        <source>Operator</source>
        <translation>操作员</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>管理员</translation>
    </message>
    <message>
        <source>God</source>
        <translation>超级用户</translation>
    </message>
</context>
</TS>
